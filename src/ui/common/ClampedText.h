#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace quillet {

// Text wrapped at word boundaries to the widget's width and cut off after a number of lines.
// Its height follows its width (heightForWidth).
class ClampedText : public QWidget {
public:
    explicit ClampedText(QString text = {}, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    // None: every line is shown.
    void setMaxLines(std::optional<int> lines);
    std::optional<int> maxLines() const { return m_maxLines; }
    void setColor(const QColor &color);
    QColor color() const;

    // The lines the text needs at `width`, and how many of them are shown.
    int lineCountForWidth(int width) const;
    int shownLineCountForWidth(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
    std::optional<int> m_maxLines;
    QColor m_color;
};

} // namespace quillet
