#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstring>

// A page being written as UTF-8: a page is made of many thousands of short pieces, so each is
// appended with a bounds check and a copy, and the buffer grows by doubling.
class PageText {
public:
    void append(QByteArrayView piece) {
        if (piece.size() > capacity_ - size_)
            grow(piece.size());
        if (!piece.isEmpty())
            std::memcpy(data_ + size_, piece.data(), size_t(piece.size()));
        size_ += piece.size();
    }
    bool isEmpty() const { return size_ == 0; }
    // The page written so far; the text is left empty.
    QByteArray take() {
        bytes_.truncate(size_);
        QByteArray page = std::move(bytes_);
        bytes_ = QByteArray();
        data_ = nullptr;
        size_ = capacity_ = 0;
        return page;
    }

private:
    void grow(qsizetype more) {
        capacity_ = std::max<qsizetype>({capacity_ * 2, size_ + more, 4096});
        bytes_.resize(capacity_);
        data_ = bytes_.data();
    }

    QByteArray bytes_;  // sized to the capacity; the page is its first size_ bytes
    char* data_ = nullptr;
    qsizetype size_ = 0;
    qsizetype capacity_ = 0;
};

// Appends the pieces in order, to a page or to a short text of bytes.
template <typename Out, typename... Pieces>
void Append(Out& out, const Pieces&... pieces) {
    (out.append(QByteArrayView(pieces)), ...);
}
