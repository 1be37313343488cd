#pragma once

#include "model/state/Subscription.h"

#include <QToolButton>

#include <memory>

namespace quillet {

class WindowActionHolder;

// The title bar's two mode buttons, "Compact Mode" and "Pin to Top": square icon buttons that
// show nothing while the holder still reads the window, take the theme's error colour while
// their mode is on, and toggle their mode when pressed.
class WindowModeButton : public QToolButton {
    Q_OBJECT
public:
    enum class Mode { compact, pinToTop };
    static constexpr int kIconSize = 16;

    WindowModeButton(Mode mode, std::shared_ptr<WindowActionHolder> holder, QWidget *parent = nullptr);
    ~WindowModeButton() override;

    Mode mode() const { return m_mode; }
    bool isModeOn() const { return m_on; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void follow();
    void repaintIcon();
    void applyTexts();

    Mode m_mode;
    std::shared_ptr<WindowActionHolder> m_holder;
    bool m_on = false;
    Subscription m_listener;
};

// The compact mode button.
class CompactModeButton : public WindowModeButton {
public:
    explicit CompactModeButton(std::shared_ptr<WindowActionHolder> holder, QWidget *parent = nullptr)
        : WindowModeButton(Mode::compact, std::move(holder), parent) {}
};

// The pin-to-top button.
class PinToTopButton : public WindowModeButton {
public:
    explicit PinToTopButton(std::shared_ptr<WindowActionHolder> holder, QWidget *parent = nullptr)
        : WindowModeButton(Mode::pinToTop, std::move(holder), parent) {}
};

} // namespace quillet
