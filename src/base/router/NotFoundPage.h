#pragma once

#include <QWidget>

namespace quillet {

// The router's error page: a header "Not Found" over the centred text "Not Found".
class NotFoundPage : public QWidget {
    Q_OBJECT

public:
    explicit NotFoundPage(QWidget *parent = nullptr);
};

} // namespace quillet
