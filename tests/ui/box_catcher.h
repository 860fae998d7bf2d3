// Catches the message boxes shown while it lives, instead of showing them.
#pragma once

#include "platform/message_box.h"

#include <vector>

class BoxCatcher {
public:
  BoxCatcher()
      : Previous(SetMessageBoxFunction(
            [this](const MessageBoxRequest &box) { Boxes.push_back(box); })) {}
  ~BoxCatcher() { SetMessageBoxFunction(Previous); }
  BoxCatcher(const BoxCatcher &) = delete;
  BoxCatcher &operator=(const BoxCatcher &) = delete;

  std::vector<MessageBoxRequest> Boxes;

private:
  MessageBoxFunction Previous;
};
