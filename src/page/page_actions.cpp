/*
 * Turns the action links a page view raises into database work and page updates. attach installs a
 * handler whose test accepts only links that ParseActionLink recognises for this host, and whose
 * action passes them to act with the values the page held. act asks the host for its section on
 * each call. It then updates favourites, note labels or the answer log and calls the host's hooks.
 * The favourite button's label carries the favourite state, so toggleFavourite reads it back and
 * rewrites it.
 */
#include "page_actions.h"

#include "answer_log.h"
#include "app_context.h"
#include "bank_connection.h"
#include "browser_view.h"
#include "collect_tree.h"
#include "database.h"
#include "messages.h"

namespace {

const QString kValue = QStringLiteral("value");
const QString kAdd = QStringLiteral("收藏本题");
const QString kRemove = QStringLiteral("取消收藏");

}  // namespace

PageActions::PageActions(AppContext& app, LinkHost host, BrowserView* view,
                         std::function<std::pair<int, qint64>()> section, PageHooks hooks)
    : app_(app), host_(host), view_(view), section_(std::move(section)), hooks_(std::move(hooks)) {}

void PageActions::attach() {
    // The lambda captures this, so this object must outlive any link the view can still raise.
    view_->setNavigationHandler(
        {[host = host_](const QString& url) { return ParseActionLink(url, host).has_value(); },
         [this](const QString& url, const LinkValues& held) { act(url, held); }});
}

void PageActions::act(const QString& url, const LinkValues& held) {
    // Parsed again here because the view's test keeps only a yes or no.
    const auto link = ParseActionLink(url, host_);
    if (!link)
        return;
    // Asked on each action, so a host that changes section reports its current kind and tree.
    const auto [kind, treeId] = section_();
    const QuestionContext context{link->id.toLongLong(), kind, treeId};
    kv::Database& db = app_.bank.db();
    switch (link->verb) {
        case LinkVerb::Favourite:
            toggleFavourite(db, link->id, held, context);
            break;
        case LinkVerb::Feedback:
            lastQuestionId = link->id;
            if (hooks_.openFeedback)
                hooks_.openFeedback(context);
            break;
        case LinkVerb::Note: {
            lastQuestionId = link->id;
            if (hooks_.openNotes)
                hooks_.openNotes(context);
            // Counted after the modal notes window returns, so the label reflects notes added or
            // removed there.
            const qint64 notes =
                db.scalar(
                      QStringLiteral(
                          "select count(*) from tbl_collect where  FUNCTION_TYPE=2 and LEVEL_ID=%1")
                          .arg(context.questionId))
                    .toLongLong();
            view_->setAttribute(
                QStringLiteral("notes_") + link->id, kValue,
                notes != 0 ? QStringLiteral("查看笔记") : QStringLiteral("添加笔记"));
            break;
        }
        case LinkVerb::Answer:
        case LinkVerb::CollectionAnswer: {
            const QString result = held.value(QStringLiteral("result_") + link->id);
            // Only "right" and "error" are logged; "none" or a missing value writes nothing.
            if (result == QLatin1String("right") || result == QLatin1String("error"))
                LogAnswer(db, {context.questionId, kind, treeId, result == QLatin1String("right"),
                               link->verb == LinkVerb::Answer ? AnswerPlace::Practice
                                                              : AnswerPlace::Collection,
                               QDateTime::currentDateTime()});
            // The host is recoloured with whatever result the page held, even one that was not
            // logged.
            if (link->verb == LinkVerb::Answer && hooks_.recolour)
                hooks_.recolour(link->number.toInt(), result);
            break;
        }
        case LinkVerb::ExamAnswer:
            break;  // the exam window answers its own links
    }
}

void PageActions::toggleFavourite(kv::Database& db, const QString& id, const LinkValues& held,
                                  const QuestionContext& context) {
    const QString button = QStringLiteral("scbt_") + id;
    const QString label = held.value(button);
    // The label is the question's favourite state; a page that sent none decides nothing, and
    // nothing is written.
    if (label != kAdd && label != kRemove)
        return;
    if (label == kAdd) {
        {
            // The favourite and its place in the tree are written together or not at all.
            kv::Transaction tx(db);
            db.execute(
                QStringLiteral(
                    "insert into tbl_collect (LEVEL_ID,LEVEL_TYPE,TREE_ID,FUNCTION_TYPE) values "
                    "(?,?,?,1)"),
                {context.questionId, context.sectionKind, context.treeId});
            AddToCollectTree(db, 1, context.treeId);
            tx.commit();
        }
        // The label flips only after the commit, so the page shows the state that was stored.
        view_->setAttribute(button, kValue, kRemove);
        app_.messages.plain(QStringLiteral("收藏成功"));
        return;
    }
    {
        kv::Transaction tx(db);
        // Every favourite row of the question goes, whatever kind it was filed under.
        db.exec(QStringLiteral("delete from tbl_collect where  FUNCTION_TYPE=1 and LEVEL_ID=%1")
                    .arg(context.questionId));
        PruneFavouriteTree(db, context.treeId);
        tx.commit();
    }
    app_.messages.plain(QStringLiteral("取消收藏成功！"));
    view_->setAttribute(button, kValue, kAdd);
}
