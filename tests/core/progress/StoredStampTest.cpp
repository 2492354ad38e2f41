// The stored time stamp: day before month, read only in the format it is given, and a key of the
// settings store that is absent or does not read gives nothing (each owner has its own fallback).
#include <gtest/gtest.h>

#include "core/progress/StoredStamp.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::DateTime;

TEST(StoredStampTest, WritesDayBeforeMonthAndReadsOnlyInTheGivenFormat) {
  const DateTime at = DateTime::FromParts(2026, 6, 15, 9, 4, 5);
  EXPECT_EQ(StoredStamp::Write(at), "2026.15.06 09:04:05");
  EXPECT_EQ(StoredStamp::Read("2026.15.06 09:04:05"), at);
  // An owner's format field is what is read and written.
  EXPECT_EQ(StoredStamp::Write(at, "dd.MM HH:mm:ss"), "15.06 09:04:05");
  EXPECT_EQ(StoredStamp::Read("2026.06.15 09:04:05", "yyyy.MM.dd HH:mm:ss"), at);
  for (const char* text : {"", "2026.06.15 09:04:05", "15.06 09:04:05", "2026.15.06", "yesterday"})
    EXPECT_FALSE(StoredStamp::Read(text).has_value()) << text;
}

TEST(StoredStampTest, AKeyThatIsAbsentOrDoesNotReadGivesNothing) {
  testing_support::StorageSwap storage;
  engine::SettingsStore& store = engine::SettingsStore::Current();
  EXPECT_FALSE(StoredStamp::ReadKey("someStamp").has_value());
  store.SetString("someStamp", "15.06 09:04:05");
  EXPECT_FALSE(StoredStamp::ReadKey("someStamp").has_value());
  const DateTime at = DateTime::FromParts(2026, 6, 15, 9, 4, 5);
  StoredStamp::WriteKey("someStamp", at);
  EXPECT_EQ(store.GetString("someStamp"), "2026.15.06 09:04:05");
  EXPECT_EQ(StoredStamp::ReadKey("someStamp"), at);
}

}  // namespace
