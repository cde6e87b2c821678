// The Quarrow executable: everything it does is registered by the engine and game libraries.
#include "engine/app/Runner.h"

int main(int argc, char** argv) { return engine::RunMain(argc, argv); }
