/*
 * Starts one lookup from the constructor and gives the page its single widget when the answer
 * arrives. The coroutine owns the holder, the builder and the text as parameters, so nothing it
 * needs depends on the constructor's arguments still existing.
 */
#include "CollectionRoutePage.h"

#include "ClipCollectionHolder.h"
#include "ui/common/PlainLabel.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quillet {

CollectionRoutePage::CollectionRoutePage(std::shared_ptr<ClipCollectionHolder> holder, qint64 id,
                                         std::function<QWidget *(const ClipCollection &)> build, QString missingText,
                                         QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("CollectionRoutePage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    [](QPointer<CollectionRoutePage> self, std::shared_ptr<ClipCollectionHolder> holder, qint64 id,
       std::function<QWidget *(const ClipCollection &)> build, QString missingText) -> QCoro::Task<void> {
        const Opt<ClipCollection> found = co_await holder->getCollectionById(id);
        // The page may be destroyed while the lookup is suspended; the QPointer is then null and
        // nothing is built for it.
        if (!self) co_return;
        if (found) {
            self->m_content = build(*found);
        } else {
            auto *missing = plainLabel(missingText);
            missing->setAlignment(Qt::AlignCenter);
            self->m_content = missing;
        }
        self->layout()->addWidget(self->m_content);
    }(this, std::move(holder), id, std::move(build), std::move(missingText));
}

} // namespace quillet
