#pragma once
// Draws a mesh (a primitive shape or a model file, see Mesh.h) at its object's transform, once
// for each material.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  std::string mesh = "box";
  // Shared materials (assets or inline records); empty draws with the default lit white.
  std::vector<std::shared_ptr<Material>> materials;
  bool cast_shadows = true;
  bool receive_shadows = true;

  // The first material as this renderer's own copy, made on first call, so that changing it
  // leaves other renderers alone.
  Material* material();
  // The first material as shared (the default when there is none).
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);

  // nullptr when the mesh name is unknown (nothing is drawn).
  std::shared_ptr<const MeshData> meshData() const;
  // World-space box around the drawn mesh.
  Bounds bounds() const;
  // Seen by a camera in the last rendered frame.
  bool isVisible() const;

  void OnEnable() override;
  void OnDisable() override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("materials", &MeshRenderer::materials);
    t.Field("cast_shadows", &MeshRenderer::cast_shadows);
    t.Field("receive_shadows", &MeshRenderer::receive_shadows);
  }

 private:
  friend class RenderSystem;
  mutable std::string loaded_mesh_;
  mutable std::shared_ptr<const MeshData> mesh_data_;
  std::shared_ptr<Material> own_material_;
  bool visible_ = false;
};

}  // namespace engine
