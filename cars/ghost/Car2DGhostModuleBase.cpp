/*
 * Records a car's pose frame by frame as text and plays such a record back on a ghost. Init must
 * come first: it stores body, wheels and key and sets Inited, without which the UpdateModule
 * routine ends at once. StartRecording and StartPlay both start that routine, and isWrite decides
 * whether StepFrame stores a pose or applies one. SaveRecord joins the gathered frames behind the
 * car's set-up into one string in the settings store, which LoadRecord finds and splits again.
 */
#include "cars/ghost/Car2DGhostModuleBase.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"

namespace {

// Empty pieces are kept, so the result has at least one element and front() is valid even for an
// empty text. Splitting "a|b|" at the bar gives "a", "b" and "".
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return pieces;
    start = at + 1;
  }
}

// Fixed decimals with a point, whatever the locale.
std::string Fixed(float value, int decimals) {
  // Large enough for any finite float with two decimals: a sign, 39 digits, the point and the
  // decimals make 43 characters.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, result.ptr);
  // A small negative value rounds to a signed zero: -0.001 with two decimals prints "-0.00" and
  // becomes "0.00".
  if (text == "-0" || text == "-0.00") text.erase(0, 1);
  return text;
}

bool ReadFloat(const std::string& text, float& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // std::from_chars does not accept a leading plus sign.
  if (begin != end && *begin == '+') ++begin;
  auto result = std::from_chars(begin, end, out);
  // The whole text must be used up, so "1.5x" is refused.
  return result.ec == std::errc() && result.ptr == end;
}

// A pose field that reads, but as no finite number: it would put the ghost's body nowhere.
bool NoFiniteNumber(const std::string& text) {
  float value = 0;
  return ReadFloat(text, value) && !std::isfinite(value);
}

// More lenient than ReadFloat: "12a" reads as 12, and a text that does not start with a number as
// 0.
int ReadInt(const std::string& text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

void Car2DGhostModuleBase::Init(const std::vector<engine::Ref<engine::Transform>>& wheels, engine::Transform* body,
                                const std::string& key, int engine, int nitro, int armour, int wheel, int absorber,
                                const std::vector<int>& rams, int decal, int color) {
  Wheels = wheels;
  Body = body;
  _recordName = key;
  std::string ramDigits;
  // Shifted by one so that -1 fits into a digit: -1, 0 and 2 become "013". One character per part
  // holds for values from -1 to 8; LoadRecord takes the one off again.
  for (int ram : rams) ramDigits += std::to_string(ram + 1);
  std::string s(1, _separator);
  tempShadowCar = std::to_string(engine) + s + std::to_string(nitro) + s + std::to_string(armour) + s +
                  std::to_string(wheel) + s + std::to_string(absorber) + s + ramDigits + s + std::to_string(decal + 1) + s +
                  std::to_string(color);
  Inited = true;
}

// Brings the angle into one positive turn and rounds it to whole degrees: position (1.234, 5) at
// -90 degrees becomes "1.23 5.00 270|".
std::string Car2DGhostModuleBase::FormatFrame(engine::Vector2 position, float degrees) {
  float angle = std::fmod(degrees, 360.0f);
  if (angle < 0) angle += 360.0f;
  return Fixed(position.x, 2) + " " + Fixed(position.y, 2) + " " + Fixed(angle, 0) + "|";
}

// The last character of the name is the car's digit: "track3" asked for '0' gives "track0". An
// empty name stays empty.
std::string Car2DGhostModuleBase::KeyForCar(char digit) const {
  std::string key = _recordName;
  if (!key.empty()) key.back() = digit;
  return key;
}

void Car2DGhostModuleBase::StartRecording() {
  Enabled = true;
  if (_recordName.empty()) return;
  isWrite = true;
  StartCourotine(UpdateModule(this, life.watch()));
}

bool Car2DGhostModuleBase::StartPlay() {
  Enabled = true;
  if (!LoadRecord()) return false;
  isWrite = false;
  StartCourotine(UpdateModule(this, life.watch()));
  return true;
}

bool Car2DGhostModuleBase::LoadRecord() {
  engine::SettingsStore& store = engine::SettingsStore::Current();
  std::string found;
  // The lowest digit with a saved record wins, and _recordName then takes over that key.
  for (char digit = '0'; digit <= '9'; ++digit) {
    std::string key = KeyForCar(digit);
    if (!key.empty() && store.HasKey(key)) {
      found = key;
      break;
    }
  }
  if (found.empty()) return false;
  _recordName = found;
  _alllineReaded = store.GetString(found);
  _lineReaded = Split(_alllineReaded, _separatorS);
  _arraySplited = Split(_lineReaded.front(), _separator);
  for (size_t piece = 0; piece < _lineReaded.size(); ++piece) {
    const std::vector<std::string> fields = piece == 0 ? _arraySplited : Split(_lineReaded[piece], _separator);
    // Piece 0 carries the eight set-up fields ahead of its pose, so its x is field 8; in later
    // pieces x is field 0.
    const size_t first = piece == 0 ? 8 : 0;
    for (size_t f = first; f < fields.size() && f < first + 3; ++f) {
      if (!NoFiniteNumber(fields[f])) continue;
      engine::Log::Warning("Ghost: the saved record " + engine::Text::Quote(found) + " holds " +
                           engine::Text::Quote(fields[f]) + " in frame " + std::to_string(piece) +
                           ", no finite number; the record is refused and the race runs without its ghost");
      _lineReaded.clear();
      _arraySplited.clear();
      _alllineReaded.clear();
      return false;
    }
  }
  if (!GhostSkinEvent.empty() && _recordName.back() == '0' && _arraySplited.size() >= 8) {
    std::vector<int> tuning;
    for (char c : _arraySplited[5])
      if (c >= '0' && c <= '9') tuning.push_back(c - '0' - 1);
    // The event's order differs from the record's: armour, wheel, turbo, engine, absorber, then
    // the parts, the decal with its added one removed, and the colour.
    GhostSkinEvent.Raise(ReadInt(_arraySplited[2]), ReadInt(_arraySplited[3]), ReadInt(_arraySplited[1]),
                         ReadInt(_arraySplited[0]), ReadInt(_arraySplited[4]), tuning, ReadInt(_arraySplited[6]) - 1,
                         ReadInt(_arraySplited[7]));
  }
  return true;
}

bool Car2DGhostModuleBase::Play(int piece) {
  std::vector<std::string> fields = piece == 0 ? _arraySplited : Split(_lineReaded[piece], _separator);
  size_t first = piece == 0 ? 8 : 0;
  float x, y, angle;
  // A short or unreadable piece ends the playback, because StepFrame passes the false on and the
  // routine stops.
  if (fields.size() < first + 3 || !ReadFloat(fields[first], x) || !ReadFloat(fields[first + 1], y) ||
      !ReadFloat(fields[first + 2], angle))
    return false;
  engine::Vector3 at = Body->position();
  Body->SetPosition({x, y, at.z});
  Body->SetRotation(angle);
  for (const auto& wheel : Wheels)
    if (wheel) wheel->SetRotation(rotZ * static_cast<float>(piece));
  return true;
}

bool Car2DGhostModuleBase::StepFrame() {
  if (!isWrite) {
    if (!Body || !Play(i)) return false;
    // Stops advancing ten short of the piece count: with 100 pieces i halts at 90 and that pose
    // repeats. The cast to int matters for short records, where an unsigned subtraction would wrap
    // round.
    if (i < static_cast<int>(_lineReaded.size()) - 10) ++i;
    return true;
  }
  if (!Body) {
    // The recorded car went while the race goes on: keep what it drove.
    SaveRecord();
    return false;
  }
  tempShadow = FormatFrame(Body->position().xy(), Body->rotation());
  shadowList.push_back(tempShadow);
  return true;
}

engine::Routine Car2DGhostModuleBase::UpdateModule(Car2DGhostModuleBase* self, std::weak_ptr<void> alive) {
  // The owner may be destroyed between two frames, so alive has to be tested before self is
  // touched. While the time scale is 0, nothing is recorded or played, but the routine keeps
  // waiting.
  while (!alive.expired() && self->Inited) {
    if (self->Enabled && engine::Time::timeScale() != 0 && !self->StepFrame()) co_return;
    co_await engine::EndOfFrame{};
  }
}

void Car2DGhostModuleBase::SaveRecord(float t) { StartCourotine(SaveLater(this, life.watch(), t)); }

engine::Routine Car2DGhostModuleBase::SaveLater(Car2DGhostModuleBase* self, std::weak_ptr<void> alive, float t) {
  co_await engine::WaitSeconds{t};
  // The same guard as in UpdateModule: the owner may be gone once the wait is over.
  if (!alive.expired()) self->SaveRecord();
}

void Car2DGhostModuleBase::SaveRecord() {
  if (WriteRecord()) engine::SettingsStore::Current().Save();
}

bool Car2DGhostModuleBase::WriteRecord() {
  if (shadowList.empty() || _recordName.empty()) return false;
  engine::SettingsStore& store = engine::SettingsStore::Current();
  // Clears the record under all ten digits first. LoadRecord takes the lowest digit, so an older
  // record left under a lower one would hide this one.
  for (char digit = '0'; digit <= '9'; ++digit) {
    std::string key = KeyForCar(digit);
    if (store.HasKey(key)) store.DeleteKey(key);
  }
  std::string value = tempShadowCar;
  // Separates the set-up from the first frame, which makes that frame's x field 8 of piece 0.
  value += _separator;
  for (const std::string& frame : shadowList) value += frame;
  store.SetString(_recordName, value);
  return true;
}
