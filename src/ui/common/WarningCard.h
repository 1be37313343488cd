#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace quillet {

// The warning colour softened for the theme: on a light theme every channel c becomes
// c + round((255 - c) * 0.5), on a dark theme round(c * 0.5); halves round away from zero;
// alpha stays.
QColor tintWarningColor(QColor color, bool dark);

// A filled card in the tinted colour: the title (by default "⚠ Attention Needed!"), a gap of
// 12 and the text.
class WarningCard : public QWidget {
public:
    WarningCard(QColor color, QString text, std::optional<QString> title = std::nullopt, QWidget *parent = nullptr);

    static QString defaultTitle();

    // Shows another colour, text and title (none: the default title) in the same card.
    void setContent(QColor color, const QString &text, std::optional<QString> title = std::nullopt);

    QColor color() const { return m_color; }
    // The fill for the current palette.
    QColor tintedColor() const;
    QLabel *titleLabel() const { return m_title; }
    QLabel *textLabel() const { return m_text; }

    static constexpr qreal kCornerRadius = 12;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QLabel *m_title;
    QLabel *m_text;
};

} // namespace quillet
