#pragma once
// The data tables: XML in the serializer's form under content/tables, read by name each time they
// are needed ("LevelData", and per car number N "CarSettings" + N, "CarStartValue_" + N and
// "ShopPricesCar" + N). With ConfigSettings' useCache set, a copy of the table in the data folder
// (the table's name without its folders, + ".xml") wins over the content's, whatever its age.
//
// A table that is missing gives a blank record and a warning; one that does not read as its
// record gives a blank record and an error naming the file and the place.
#include <optional>
#include <string>
#include <string_view>

#include "core/settings/ConfigSettings.h"
#include "engine/xml/Xml.h"

namespace SerializableClasses {
class GameData;
class ShopData;
}  // namespace SerializableClasses

class Config {
 public:
  /// A new T read from the table; nothing of it is kept between calls.
  template <class T>
  static T Load(std::string_view resourceName) {
    std::optional<Table> table =
        ConfigSettings::Instance().useCache ? LoadCached(resourceName) : LoadRelease(resourceName);
    if (!table) return T{};
    engine::XmlResult<T> result = engine::Xml::Deserialize<T>(table->text);
    if (!result) {
      Report(table->file, result.error());
      return T{};
    }
    CheckRanges(table->file, *result);
    return std::move(*result);
  }

  /// A number read from outside that is out of its range takes the nearer end (a NaN the lower)
  /// with one warning: "`where`: `field` is V, outside LEAST … MOST; KEPT is used". For int and
  /// float.
  template <class N>
  static void KeepWithin(const std::string& where, const std::string& field, N& value, N least, N most);

 private:
  struct Table {
    std::string file;  ///< for messages
    std::string text;
  };

  /// The cached copy when the data folder holds one, else the content's table.
  static std::optional<Table> LoadCached(std::string_view resourceName);
  static std::optional<Table> LoadRelease(std::string_view resourceName);
  /// The part after the last "/" (all of it when there is none).
  static std::string removeFolderNames(std::string_view fullPath);
  static void Report(const std::string& file, const std::string& error);

  // A price, reward or count that reads but is negative takes 0 with a warning naming the file
  // and the field (a negative price would pay the player for buying); a reward no purse holds is
  // cut to the most one does. The other tables have no such numbers.
  static void CheckRanges(const std::string& file, SerializableClasses::ShopData& prices);
  static void CheckRanges(const std::string& file, SerializableClasses::GameData& levels);
  template <class T>
  static void CheckRanges(const std::string&, T&) {}
};
