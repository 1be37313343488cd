#pragma once

#include <QLabel>
#include <QString>

class QWidget;

namespace quillet {

// A label that shows its text as it is, never read as markup: for every text that comes from
// the user, the backend or a translation.
QLabel *plainLabel(const QString &text = {}, QWidget *parent = nullptr);

// A tool tip that shows `text` as it is: a tool tip that looks like markup would otherwise be
// read as markup.
QString plainToolTip(const QString &text);

// As much of `text` as `width` pixels hold in `metrics`, cut in the middle with an ellipsis, so
// that a file name keeps its start and its extension; the whole text when it fits.
QString middleElided(const QString &text, const QFontMetrics &metrics, int width);

// A plain label for one line that may be longer than its width: it shows the text cut in the
// middle to the width it is given (it never asks for more), and the whole text as its tool tip
// while it is cut.
class MiddleElidedLabel : public QLabel {
public:
    explicit MiddleElidedLabel(const QString &text = {}, QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_fullText; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();

    QString m_fullText;
};

} // namespace quillet
