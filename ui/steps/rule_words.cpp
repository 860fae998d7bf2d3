/*
 * Turns a rule, a queued trace row and the reason for a choice into text from ui_texts. The rule
 * picks the words and also how a reason is put: what decides under one rule is a mere tie-break
 * under another.
 */
#include "rule_words.h"

#include "ui_texts.h"

#include <cstddef>

namespace {

using ui::Text;

// The enum's value is the index, so RuleTitles and RuleFigures must list their texts in the order
// of RuleKind.
std::size_t IndexOf(shop::RuleKind rule) {
  return static_cast<std::size_t>(rule);
}

} // namespace

QString RuleTitle(shop::RuleKind rule) {
  return Text(ui::texts::RuleTitles[IndexOf(rule)]);
}

// Uses replace rather than arg, which fills the lowest marker left: for words with %2 alone, key 7
// and duration 3, arg would put 7 where 3 belongs.
QString RuleFigure(shop::RuleKind rule, const shop::TraceRow &queued) {
  QString words = Text(ui::texts::RuleFigures[IndexOf(rule)]);
  // Each rule's words name the figure, the time or both.
  words.replace(QStringLiteral("%1"), QString::number(queued.Key));
  words.replace(QStringLiteral("%2"), QString::number(queued.Duration));
  return words;
}

QString ReasonWords(shop::RuleKind rule, shop::ChoiceReason why,
                    const shop::TraceRow &winner) {
  const bool program = rule == shop::RuleKind::Program;
  const bool byArrival = program || rule == shop::RuleKind::Fifo;
  switch (why) {
  case shop::ChoiceReason::EarlierArrival:
    return Text(byArrival ? ui::texts::ArrivedEarlier
                          : ui::texts::ArrivedEarlierOnTie)
        .arg(winner.Time);
  case shop::ChoiceReason::HigherKey:
    return Text(ui::texts::HigherKey).arg(winner.Key);
  case shop::ChoiceReason::ShorterOperation:
    return program ? Text(ui::texts::ShorterOperation)
                   : Text(ui::texts::ShorterFirst).arg(winner.Duration);
  case shop::ChoiceReason::LongerOperation:
    return Text(ui::texts::LongerFirst).arg(winner.Duration);
  case shop::ChoiceReason::MoreWorkLeft:
    return Text(ui::texts::MoreWorkFirst).arg(winner.Key);
  case shop::ChoiceReason::LessWorkLeft:
    return Text(ui::texts::LessWorkFirst).arg(winner.Key);
  case shop::ChoiceReason::MoreOperationsLeft:
    return Text(ui::texts::MoreOperationsFirst).arg(winner.Key);
  case shop::ChoiceReason::SmallerDraw:
    return Text(ui::texts::SmallerDrawFirst).arg(winner.Key);
  // Both go to the return below, which words the lower number as a tie-break except under Program.
  case shop::ChoiceReason::LowerNumber:
  case shop::ChoiceReason::Alone: // never a reason
    break;
  }
  return Text(program ? ui::texts::LowerNumber : ui::texts::LowerNumberOnTie);
}
