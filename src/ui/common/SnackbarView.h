#pragma once

#include "Snackbar.h"
#include "SnackbarHandle.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace quillet {

class ClampedText;
class PaintedIcon;
class ProgressSpinner;

// One snackbar on screen: the leading spinner or icon, the text, the action and the close
// icon, on the bar's background. Its colours follow the palette (see ThemeColors.h): plain
// bars use inverseSurface and onInverseSurface, failure bars error and errorContainer, the
// action inversePrimary.
class SnackbarView : public QWidget {
public:
    // `onClose` is asked to close the bar when its close icon or its action is pressed.
    SnackbarView(Snackbar snackbar, std::function<void(SnackbarClosedReason)> onClose, QWidget *parent = nullptr);

    const Snackbar &snackbar() const { return m_snackbar; }
    QColor background() const;
    QColor foreground() const;

    ClampedText *textView() const { return m_text; }
    ProgressSpinner *spinner() const { return m_spinner; }
    PaintedIcon *leadingIcon() const { return m_icon; }
    QAbstractButton *actionButton() const { return m_action; }
    QAbstractButton *closeButton() const { return m_close; }

    // The bar's height at `width`: its content, but never below one line's bar.
    int barHeightForWidth(int width) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyColors();
    void runAction();

    Snackbar m_snackbar;
    std::function<void(SnackbarClosedReason)> m_onClose;
    ClampedText *m_text = nullptr;
    ProgressSpinner *m_spinner = nullptr;
    PaintedIcon *m_icon = nullptr;
    QAbstractButton *m_action = nullptr;
    QAbstractButton *m_close = nullptr;
};

} // namespace quillet
