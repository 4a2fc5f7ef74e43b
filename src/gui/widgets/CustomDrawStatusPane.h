#pragma once
// TCustomDrawStatusPane: a status bar pane that draws its caption itself. A caption with
// "<RED>" is drawn in three pieces: the text before it in the pane's colour, the text up
// to the following "</RED>" (or to the end) in red, then at most 255 characters after
// "</RED>" in the pane's colour again. A disabled pane draws the whole caption embossed.
#include <QFrame>
#include <QString>

namespace gui {

// The three pieces of a caption: plain, red, plain.
struct CaptionPieces {
  QString before;
  QString red;
  QString after;
};
CaptionPieces SplitRedMarkup(const QString& caption);
// The caption as a reader hears it: the pieces without the markup.
QString PlainCaption(const QString& caption);

class TCustomDrawStatusPane : public QFrame {
  Q_OBJECT

 public:
  explicit TCustomDrawStatusPane(QWidget* parent = nullptr);

  void SetCaption(const QString& caption);
  const QString& Caption() const { return caption_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
};

}  // namespace gui
