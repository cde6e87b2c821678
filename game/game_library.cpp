// Anchors the game library so that it exists before its folders hold code of their own.
namespace Quarrow {
int GameLibraryAnchor() { return 0; }
}  // namespace Quarrow
