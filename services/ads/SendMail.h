#pragma once
// Mail to the makers: no mail client is driven from the game, so nothing is composed.
#include <string_view>

class SendMail {
 public:
  static void EmailUs(std::string_view, std::string_view) {}
};
