#pragma once

#include "model/state/Subscription.h"

#include <QPixmap>
#include <QWidget>

#include <chrono>
#include <memory>

namespace quillet {

class AuthHolder;

// The frame of the sign-in page: the valley picture beside the content on wide landscape
// windows, as a band across the top under the content otherwise, fading toward the content.
// It reports a failed sign-in in the failure snackbar and, `tourDelay` (2 s) after a sign-in,
// opens the feature tour over the window the sign-in happened in.
class AuthPageLayout : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTourDelay{2000};

    AuthPageLayout(std::shared_ptr<AuthHolder> auth, QWidget *content, QWidget *parent = nullptr,
                   std::chrono::milliseconds tourDelay = kTourDelay);
    ~AuthPageLayout() override;

    // Compact when at most 576 wide or not wider than high.
    static bool isCompact(QSize size);
    bool isCompact() const { return isCompact(size()); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeContent();

    std::shared_ptr<AuthHolder> m_auth;
    QWidget *m_content;
    QPixmap m_picture;
    Subscription m_listener;
};

} // namespace quillet
