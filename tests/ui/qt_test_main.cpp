// The application object for in-process window tests. It is made only when
// tests run, not when they are listed, so that listing needs no display.
#include "application.h"
#include "desktop/message_box.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QString>

#include <memory>

namespace {

class ApplicationEnvironment : public testing::Environment {
public:
  ApplicationEnvironment(int &argc, char **argv) : Argc(argc), Argv(argv) {}

  void SetUp() override {
    // The recent files of the tests, never the user's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(Settings.Path().string()));
    App = std::make_unique<Application>(Argc, Argv);
    // A modal box would wait for a click that never comes.
    SetMessageBoxFunction([](const MessageBoxRequest &box) {
      ADD_FAILURE() << "unexpected message box: " << box.Text.toStdString()
                    << " / " << box.Detail.toStdString();
      return false;
    });
  }
  void TearDown() override { App.reset(); }

private:
  int &Argc;
  char **Argv;
  TempDir Settings;
  std::unique_ptr<Application> App;
};

} // namespace

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new ApplicationEnvironment(argc, argv));
  return RUN_ALL_TESTS();
}
