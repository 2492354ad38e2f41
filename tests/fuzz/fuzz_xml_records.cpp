// The XML deserializer over the saved progress records and the data tables, strict and field by
// field. Whatever reads must write a text that reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/progress/ProgressManager.h"
#include "core/tables/CarData.h"
#include "core/tables/CarsValues.h"
#include "core/tables/GameData.h"
#include "core/tables/ShopData.h"
#include "engine/xml/Xml.h"

namespace {

// Ends the process through abort, which the fuzzer records as a finding together with its input.
// The message goes out first, so the log holds the text that failed.
[[noreturn]] void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "round trip: %s\n--- written ---\n%s\n", what, text.c_str());
  std::abort();
}

// A text that does not deserialize is a fine outcome; only a value that was read has to survive
// the trip. The written texts are compared, not the records, so T needs no equality operator.
template <class T>
void RoundTrip(std::string_view text) {
  std::vector<std::string> skipped;
  // The null pointer makes the first pass the strict read; the second hands over a list and reads
  // leniently.
  for (std::vector<std::string>* lenient : {static_cast<std::vector<std::string>*>(nullptr), &skipped}) {
    auto first = engine::Xml::Deserialize<T>(text, lenient);
    if (!first) continue;
    const std::string written = engine::Xml::Serialize(*first);
    // This read is strict in both passes, so what a lenient read let through must still be written
    // as a text the strict reader takes.
    auto second = engine::Xml::Deserialize<T>(written);
    if (!second) Fail(("the written text does not read: " + second.error()).c_str(), written);
    if (engine::Xml::Serialize(*second) != written) Fail("the second write differs", written);
  }
}

using PM = ProgressManager;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Twelve numbered cases and the default make thirteen: a first byte of 25 gives 12 and so
  // LevelInfo. Another divisor would send stored inputs to other record types.
  switch (data[0] % 13) {
    case 0: RoundTrip<PM::Game>(text); break;
    case 1: RoundTrip<std::vector<PM::CarUpgrades>>(text); break;
    case 2: RoundTrip<PM::Levels>(text); break;
    case 3: RoundTrip<PM::Review>(text); break;
    case 4: RoundTrip<PM::Settings>(text); break;
    case 5: RoundTrip<PM::Notifications>(text); break;
    case 6: RoundTrip<PM::Facebook>(text); break;
    case 7: RoundTrip<PM::Tutorial>(text); break;
    case 8: RoundTrip<GameData>(text); break;
    case 9: RoundTrip<ShopData>(text); break;
    case 10: RoundTrip<CarData>(text); break;
    case 11: RoundTrip<CarsValues::StartData>(text); break;
    default: RoundTrip<PM::LevelInfo>(text); break;
  }
  return 0;
}
