#pragma once

#include <QWidget>

#include <memory>

namespace quillet {

class AuthHolder;

// The first page: a progress circle while the sign-in state is found out. Each time it is
// built it asks the auth holder to check the session; the auth listener moves on from here.
class SplashPage : public QWidget {
    Q_OBJECT
public:
    explicit SplashPage(std::shared_ptr<AuthHolder> auth, QWidget *parent = nullptr);

private:
    std::shared_ptr<AuthHolder> m_auth;
};

} // namespace quillet
