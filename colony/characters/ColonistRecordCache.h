#pragma once
// A colonist's world-state record, found by its unique id once and held while the world state,
// its colonist map and the id stay the same: needs read it several times a frame, and a string
// look-up each time would cost more than the needs themselves.
#include <cstdint>
#include <memory>
#include <string>

#include "colony/state/SaveColonistData.h"
#include "colony/state/SaveData.h"

namespace Quarrow {

class ColonistRecordCache {
 public:
  // The record of `uid` in the current world state; made when missing unless `create` is false.
  // None without a world state or for an empty id.
  std::shared_ptr<SaveColonistData> Get(const std::string& uid, bool create) {
    SaveData* save = SaveData::Get();
    if (!save || uid.empty()) return nullptr;
    // The world state itself is held weakly: a new one made where a freed one was is not it.
    if (record_ && save == save_.lock().get() && save->colonists.version() == version_ && uid == uid_)
      return record_;
    const std::shared_ptr<SaveColonistData>* found = save->colonists.Find(uid);
    if (!found && !create) return nullptr;
    record_ = found ? *found : save->GetColonist(uid);
    save_ = SaveData::GetShared();
    version_ = save->colonists.version();
    uid_ = uid;
    return record_;
  }

 private:
  std::shared_ptr<SaveColonistData> record_;
  std::weak_ptr<SaveData> save_;
  int32_t version_ = -1;
  std::string uid_;
};

}  // namespace Quarrow
