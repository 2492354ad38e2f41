/*
 * Gives access to the live records of the single save object and moves them to the settings store.
 * Accessors return references into that object, some after a repair that may write an entry.
 * Setters copy a value in and write that record's entry, while SaveAll writes all eight entries
 * and then has the store save itself. Values left under plain keys by older versions are pulled
 * into their records when first read.
 */
#include "core/progress/ProgressManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace {

// Looked up on each call rather than kept, so a store swapped in during the run is the one used.
engine::SettingsStore& Store() { return engine::SettingsStore::Current(); }

}  // namespace

// --- Records ---

void ProgressManager::Game::CheckUpdate() {
  // Compared before the resize, which would otherwise hide that the length was wrong.
  bool changed = boughtCars.size() != newSize;
  boughtCars.resize(newSize, false);
  // Cars 0, 2 and 3 belong to every player, also in a progress that has not said so yet.
  for (size_t car : {size_t{0}, size_t{2}, size_t{3}}) {
    // A stored false for car 2 sets the flag before it is overwritten with true; the flag stays
    // set for the cars after it.
    changed = changed || !boughtCars[car];
    boughtCars[car] = true;
  }
  // game() runs this on every read, so the entry is written only when something was repaired.
  if (changed) instance().SaveField("p_game");
}

void ProgressManager::CarUpgrades::CheckUpdate() {
  // For example {0, -1, 1, 0} becomes {1, -1, 1, 1}; unowned rams keep their -1.
  std::replace(ramSkiner.begin(), ramSkiner.end(), 0, 1);
  // Writes the entry of the whole car array, not just this car; WriteField skips the work when
  // value and entry are unchanged.
  instance().SaveField("p_cars");
}

template <class Change>
void ProgressManager::Notifications::Edit(Change change) {
  // Starts from the stored array each time, so leftovers of an earlier edit in the working list do
  // not matter. The result stays in memory until the record is next saved.
  list = notifications;
  change(list);
  notifications = list;
}

void ProgressManager::Notifications::Add(int id, const std::string& name) {
  Edit([&](std::vector<Notification>& entries) { entries.push_back(Notification{name, id}); });
}

void ProgressManager::Notifications::Remove(int id) {
  Edit([&](std::vector<Notification>& entries) {
    // Stops at the first match: of two entries with the same id, the later one remains.
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Notification& n) { return n.id == id; });
    if (it != entries.end()) entries.erase(it);
  });
}

void ProgressManager::Notifications::Remove(std::string_view name) {
  Edit([&](std::vector<Notification>& entries) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Notification& n) { return n.name == name; });
    if (it != entries.end()) entries.erase(it);
  });
}

int ProgressManager::Notifications::GetNotificationId(std::string_view name) const {
  for (const Notification& n : notifications)
    if (n.name == name) return n.id;
  return -1;
}

const std::optional<std::string>& ProgressManager::Facebook::fb_id() {
  // An old key wins over the value in the record. Deleting it makes this a one-time move, so later
  // reads return the record's own value.
  if (Store().HasKey("fb_id")) {
    p_fb_id = Store().GetString("fb_id");
    Store().DeleteKey("fb_id");
  }
  return p_fb_id;
}

namespace {

// Moves an integer key of an older version into its record field; true when there was one.
bool MoveLegacyInt(std::string_view key, int& field) {
  if (!Store().HasKey(key)) return false;
  field = Store().GetInt(key);
  // Without the delete, each later read would put the old number back over a newer one in the
  // record.
  Store().DeleteKey(key);
  return true;
}

}  // namespace

int ProgressManager::Facebook::fb_freeSpin() {
  MoveLegacyInt("fb_freeSpin", p_fb_freeSpin);
  return p_fb_freeSpin;
}

int ProgressManager::Facebook::fb_newWindow() {
  MoveLegacyInt("fb_newWindow", p_fb_newWindow);
  return p_fb_newWindow;
}

int ProgressManager::Tutorial::tutorRace() {
  // Saves only when a key was really moved, so ordinary reads write nothing.
  if (MoveLegacyInt("tutorRace", p_tutorRace)) SaveAll();
  return p_tutorRace;
}

int ProgressManager::Tutorial::tutorShop() {
  if (MoveLegacyInt("tutorShop", p_tutorShop)) SaveAll();
  return p_tutorShop;
}

// --- Accessors ---

// A setter assigns into the live record (so references to it stay good), then writes its entry.
template <class R>
void ProgressManager::SetRecord(R ProgressManager::*field, const char* name, const R& value) {
  ProgressManager& self = instance();
  // Callers may pass the live record itself, as OpenAllLevels does with levels(); the copy is then
  // skipped but the entry is still written.
  if (&(self.*field) != &value) self.*field = value;
  self.SaveField(name);
}

ProgressManager::Game& ProgressManager::game() {
  Game& record = instance().p_game;
  record.CheckUpdate();
  return record;
}

std::vector<ProgressManager::CarUpgrades>& ProgressManager::cars() {
  auto& records = instance().p_cars;
  // Each of the five calls asks for the whole array to be written, so even a plain read of the
  // cars can reach the store.
  for (CarUpgrades& car : records) car.CheckUpdate();
  return records;
}

ProgressManager::CarUpgrades& ProgressManager::Car() {
  // An active car outside 0 to 4 is a caller's fault; at() stops there rather than reading past the array.
  CarUpgrades& car = instance().p_cars.at(static_cast<size_t>(game().activeCar));
  car.CheckUpdate();
  return car;
}

// Skips CheckUpdate, so a ram in the old form may still read 0 here. The index is still checked:
// at() throws outside the array.
ProgressManager::CarUpgrades& ProgressManager::GetCar(int i) { return instance().p_cars.at(static_cast<size_t>(i)); }
ProgressManager::Levels& ProgressManager::levels() { return instance().p_levels; }
ProgressManager::Review& ProgressManager::review() { return instance().p_review; }
ProgressManager::Settings& ProgressManager::settings() { return instance().p_settings; }
ProgressManager::Notifications& ProgressManager::notifications() { return instance().p_notifications; }
ProgressManager::Facebook& ProgressManager::facebook() { return instance().p_facebook; }
ProgressManager::Tutorial& ProgressManager::tutorial() { return instance().p_tutorial; }

// This and the setters below update the store's entry but do not ask for a disk write; SaveAll
// does that.
void ProgressManager::SetGame(const Game& value) { SetRecord(&ProgressManager::p_game, "p_game", value); }
void ProgressManager::SetCars(const std::vector<CarUpgrades>& value) { SetRecord(&ProgressManager::p_cars, "p_cars", value); }
void ProgressManager::SetLevels(const Levels& value) { SetRecord(&ProgressManager::p_levels, "p_levels", value); }
void ProgressManager::SetReview(const Review& value) { SetRecord(&ProgressManager::p_review, "p_review", value); }
void ProgressManager::SetSettings(const Settings& value) {
  SetRecord(&ProgressManager::p_settings, "p_settings", value);
}
void ProgressManager::SetNotifications(const Notifications& value) {
  SetRecord(&ProgressManager::p_notifications, "p_notifications", value);
}
void ProgressManager::SetFacebook(const Facebook& value) {
  SetRecord(&ProgressManager::p_facebook, "p_facebook", value);
}
void ProgressManager::SetTutorial(const Tutorial& value) {
  SetRecord(&ProgressManager::p_tutorial, "p_tutorial", value);
}

// --- Saving ---

void ProgressManager::SaveAll() {
  ProgressManager& self = instance();
  // These names must match those in Fields exactly, because SaveField silently ignores one it does
  // not find.
  for (const char* field : {"p_game", "p_cars", "p_levels", "p_review", "p_settings", "p_notifications",
                            "p_facebook", "p_tutorial"})
    self.SaveField(field);
  // Comes after the loop so that the disk gets the entries just written.
  Store().Save();
}

void ProgressManager::Save(SaveType) { SaveAll(); }

void ProgressManager::OnSceneLoaded() { SaveAll(); }

void ProgressManager::Reset() {
  // Both steps are needed: with the store alone emptied, the next save would write the old records
  // back. Emptying it first also means that a save object first made on the next line finds no old
  // entries to load.
  Store().DeleteAll();
  instance().ClearAllFields();
  engine::Log::Info("All your progress lost!");
}
