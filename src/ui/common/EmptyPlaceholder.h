#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace quillet {

class PaintedIcon;

// What a list shows when it has nothing: a centred column of a 40-pixel icon, a gap of 8 and
// the message in the large body style, both in the palette's muted colour
// (QPalette::PlaceholderText).
class EmptyPlaceholder : public QWidget {
public:
    explicit EmptyPlaceholder(QString message, QWidget *parent = nullptr);

    PaintedIcon *icon() const { return m_icon; }
    QLabel *messageLabel() const { return m_message; }

    static constexpr int kIconSize = 40;

private:
    PaintedIcon *m_icon;
    QLabel *m_message;
};

} // namespace quillet
