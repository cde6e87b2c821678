/*
 * Counts nested passes and gives each outermost one a new number, which stays current until that
 * one closes.
 */
#include "colony/characters/WorkSearchPass.h"

namespace Quarrow {

namespace {
int depth = 0;
uint64_t last_pass = 0;
uint64_t open_pass = 0;
}  // namespace

WorkSearchPass::WorkSearchPass() {
  if (depth++ == 0) open_pass = ++last_pass;
}

WorkSearchPass::~WorkSearchPass() {
  if (--depth == 0) open_pass = 0;
}

uint64_t WorkSearchPass::Current() { return open_pass; }

}  // namespace Quarrow
