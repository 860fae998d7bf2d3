// The main window: runs the whole scheduling computation when it is built,
// shows the chart, and writes the result file when the user closes it.
#pragma once

#include "shop_model.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class TImage;

class TForm1 : public QWidget {
public:
  // sourcePath is the data file; the computation runs here, before the
  // window can be shown. After a data error the box has been shown and
  // Loaded() is false: the window is then not to be shown at all.
  explicit TForm1(const QString &sourcePath, QWidget *parent = nullptr);

  [[nodiscard]] bool Loaded() const { return IsLoaded; }
  [[nodiscard]] TImage *Image1() const { return Image; }
  [[nodiscard]] const shop::ShopModel &Model() const { return ShopModel; }

  bool LoadSourceData();
  void ClearLists();
  [[nodiscard]] std::int32_t SelectPart(std::int32_t machine) const;
  void DrawChart();
  // Writes the result file into the working directory; says so in a box
  // when it cannot.
  void SaveResult();
  void FormResize();
  void FormClose();

protected:
  void resizeEvent(QResizeEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  QString SourcePath;
  shop::ShopModel ShopModel;
  TImage *Image;
  bool IsLoaded = false;
};
