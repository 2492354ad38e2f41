#pragma once
// The sound table "audio": which folder of content/sounds holds each short name the game plays.
// tools/gen_sounds.py writes it with the sounds.
#include <string>
#include <string_view>
#include <vector>

namespace QRVA {

struct AudioFile {
  static constexpr std::string_view XmlName = "AudioFile";
  /// The short name, compared exactly; unique in the table.
  std::string fileName;
  /// The folder under content/sounds, with its "/" (the clip is fullPath + fileName).
  std::string fullPath;

  template <class V>
  void Fields(V& v) {
    v("fileName", fileName);
    v("fullPath", fullPath);
  }
};

struct AudioSerialization {
  static constexpr std::string_view XmlName = "AudioSerialization";
  std::vector<AudioFile> files;

  void AddAudio(std::string fileName, std::string filePath) {
    files.push_back(AudioFile{std::move(fileName), std::move(filePath)});
  }

  template <class V>
  void Fields(V& v) {
    v("files", files);
  }
};

}  // namespace QRVA
