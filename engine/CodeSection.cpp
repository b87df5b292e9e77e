/*
 * Hands each text to one process-wide replaceable function, tested first because calling an empty
 * std::function would throw.
 */
#include "engine/CodeSection.h"

#include <utility>

namespace orvalis {
namespace {

TCodeSectionSink& Sink() {
  static TCodeSectionSink sink;
  return sink;
}

}  // namespace

void SetCodeSectionSink(TCodeSectionSink sink) { Sink() = std::move(sink); }

void EnterCodeSection(std::string_view text) {
  if (const auto& sink = Sink()) sink(text);
}

}  // namespace orvalis
