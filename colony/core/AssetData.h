#pragma once
// Object templates the colony instantiates (one asset, referenced by TheData).
#include "engine/content/Asset.h"
#include "engine/core/TemplateRef.h"

namespace Quarrow {

class AssetData : public engine::Asset {
 public:
  engine::TemplateRef ui_canvas;         // made by TheData when the scene has no TheUI
  engine::TemplateRef audio_manager;     // made by TheData when the scene has no TheAudio
  engine::TemplateRef zone_template;     // zones, also when re-created from a save
  engine::TemplateRef selection_fx;      // made by TheData when the scene has no SelectionFX
  engine::TemplateRef selection_circle;  // the selection marker
  engine::TemplateRef float_number;      // floating numbers

  // The `assets` of TheData; nullptr outside the colony.
  static AssetData* Get();

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Asset::Describe(t);
    t.Field("ui_canvas", &AssetData::ui_canvas);
    t.Field("audio_manager", &AssetData::audio_manager);
    t.Field("zone_template", &AssetData::zone_template);
    t.Field("selection_fx", &AssetData::selection_fx);
    t.Field("selection_circle", &AssetData::selection_circle);
    t.Field("float_number", &AssetData::float_number);
  }
};

}  // namespace Quarrow
