#pragma once

#include "NavigationDestinations.h"

#include <QFont>
#include <QStringList>
#include <QToolButton>

namespace quillet {

// One destination of the rail or the bottom bar: its glyph with the label under it, styled
// by the theme's "navDestination" rule; the selected one shows the filled glyph. It never
// takes the keyboard focus. A label too long for the button is shown whole, in two lines or
// in smaller text (fitDestinationLabel); text() and the tooltip keep it as given.
class DestinationButton : public QToolButton {
    Q_OBJECT
public:
    DestinationButton(int index, const NavigationDestination &destination, QWidget *parent = nullptr);

    int index() const { return m_index; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setDestination(const NavigationDestination &destination);

    static constexpr int kIconSize = 24;
    // The padding around the glyph and the label, inside the button's edge.
    static constexpr int kSidePadding = 2;
    static constexpr int kVerticalPadding = 4;

    // Where the label is drawn: under the glyph, across the button's width less its padding.
    QRect labelRect() const;

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateGlyph();

    // The style sheet's style draws with the widget's font: it is set to the fitted label
    // font, fitted again from the full label font on every change of text or width.
    void fitLabel();

    int m_index;
    IconId m_icon;
    IconId m_selectedIcon;
    QFont m_labelFont;
    bool m_selected = false;
};

// Label-small in bold: the labels of the rail and the bar.
QFont destinationLabelFont(QFont base);

// A destination's label as it is drawn into a box.
struct DestinationLabelFit {
    QFont font;
    // One or two lines; together they hold the whole label unless even the smallest text
    // could not hold it, when the last line ends in an ellipsis.
    QStringList lines;
    // Where two lines were broken: at a space (dropped), at a soft hyphen (drawn as "-") or
    // after a hyphen of the word.
    enum class Break { space, softHyphen, hyphen };
    Break lineBreak = Break::space;

    // The label the lines show, without the break.
    QString shownText() const;
};

// `text` without its soft hyphens (U+00AD): the label as it reads on one line.
QString withoutSoftHyphens(QString text);

// The largest text from `labelFont` down to kSmallestDestinationLabelPixels at which `text`
// fits `box`: on one line, or else broken into two lines when both fit, at a space, else at
// a soft hyphen (a long word marked where it may break, "Zwischen\u00ADablage", keeps the full
// size as "Zwischen-" over "ablage"), else after a hyphen ("Presse-" over "papiers"). A label is never cut in the middle of a word elsewhere;
// only one that does not fit even the smallest text is cut at its end.
inline constexpr int kSmallestDestinationLabelPixels = 7;
DestinationLabelFit fitDestinationLabel(const QString &text, const QFont &labelFont, QSize box);

} // namespace quillet
