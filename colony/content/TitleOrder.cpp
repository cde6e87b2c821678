/*
 * Compares titles through one ICU collator, built on first use and shared by later calls, and
 * falls back to byte order when it cannot be created or a comparison fails.
 */
#include "colony/content/TitleOrder.h"

#include <memory>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include "engine/core/Log.h"

namespace Quarrow {
namespace {

std::unique_ptr<icu::Collator> MakeCollator() {
  icu::Locale locale = icu::Locale::getDefault();
  // The C / POSIX locale means "no culture chosen"; its collation is plain code order, so use
  // the root rules instead.
  const std::string name = locale.getName();
  if (name.empty() || name == "c" || name == "C" || name.rfind("en_US_POSIX", 0) == 0) locale = icu::Locale::getRoot();
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
  if (U_FAILURE(status)) {
    engine::Log::Warning("Title collation is not available; titles are ordered by their bytes");
    return nullptr;
  }
  return collator;
}

icu::Collator* TheCollator() {
  // Built once, so a later change of the default locale has no effect, and a failed creation is
  // neither retried nor logged again.
  static std::unique_ptr<icu::Collator> collator = MakeCollator();
  return collator.get();
}

}  // namespace

int CompareTitles(const std::string& a, const std::string& b) {
  if (icu::Collator* c = TheCollator()) {
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult r = c->compareUTF8(icu::StringPiece(a), icu::StringPiece(b), status);
    if (U_SUCCESS(status)) return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
  }
  // Byte order puts capitals before lower case, so "Zoo" sorts before "apple" here, unlike under
  // the collator.
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

}  // namespace Quarrow
