// Catches the message boxes shown while it lives, instead of showing them;
// a box that asks gets Answer, one that offers a choice Choice.
#pragma once

#include "desktop/message_box.h"

#include <vector>

class BoxCatcher {
public:
  BoxCatcher()
      : Previous(SetMessageBoxFunction([this](const MessageBoxRequest &box) {
          Boxes.push_back(box);
          return box.Proceed.isEmpty() || Answer;
        })),
        PreviousChoice(
            SetChoiceBoxFunction([this](const MessageBoxRequest &box) {
              Boxes.push_back(box);
              return Choice;
            })) {}
  ~BoxCatcher() {
    SetMessageBoxFunction(Previous);
    SetChoiceBoxFunction(PreviousChoice);
  }
  BoxCatcher(const BoxCatcher &) = delete;
  BoxCatcher &operator=(const BoxCatcher &) = delete;

  std::vector<MessageBoxRequest> Boxes;
  bool Answer = false;
  BoxChoice Choice = BoxChoice::Cancel;

private:
  MessageBoxFunction Previous;
  ChoiceBoxFunction PreviousChoice;
};
