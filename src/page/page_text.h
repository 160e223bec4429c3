#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstring>

// A page being written as UTF-8: a page is made of many thousands of short pieces, so each is
// appended with a bounds check and a copy, and the buffer grows by doubling. Room is kept in front
// of the page, so that the document's head can go there without the page being copied
// (DocumentBytes).
class PageText {
public:
    static constexpr qsizetype kFrontRoom = 8192;

    void append(QByteArrayView piece) {
        if (piece.size() > capacity_ - size_)
            grow(piece.size());
        if (!piece.isEmpty())
            std::memcpy(data_ + size_, piece.data(), size_t(piece.size()));
        size_ += piece.size();
    }
    bool isEmpty() const { return size_ == 0; }
    // The page written so far, with the room in front of it free; the text is left empty.
    QByteArray take() {
        QByteArray page = std::move(bytes_);
        page.truncate(size_ ? kFrontRoom + size_ : 0);
        page.remove(0, std::min(kFrontRoom, page.size()));  // moves the start, copies nothing
        bytes_ = QByteArray();
        data_ = nullptr;
        size_ = capacity_ = 0;
        return page;
    }

private:
    void grow(qsizetype more) {
        capacity_ = std::max<qsizetype>({capacity_ * 2, size_ + more, 4096});
        bytes_.resize(kFrontRoom + capacity_);
        data_ = bytes_.data() + kFrontRoom;
    }

    QByteArray bytes_;  // the room in front, then the page's capacity
    char* data_ = nullptr;
    qsizetype size_ = 0;
    qsizetype capacity_ = 0;
};

// Appends the pieces in order, to a page or to a short text of bytes.
template <typename Out, typename... Pieces>
void Append(Out& out, const Pieces&... pieces) {
    (out.append(QByteArrayView(pieces)), ...);
}
