#include "table/OrderedReads.h"

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex Lock;
const OrderedReads *Active = nullptr; // under Lock
std::atomic<int> ActiveFd{-1};        // the reader's descriptor of the ordered file

int OpenOrdered(const char *path, int flags) {
    const int fd = PosixFileOps().open(path, flags);
    std::lock_guard<std::mutex> hold(Lock);
    if (fd >= 0 && Active && ActiveFd.load() < 0 && Active->Matches(path)) ActiveFd = fd;
    return fd;
}

ssize_t ReadOrdered(int fd, void *buf, std::size_t count, off_t at) {
    // The reader and the helpers reading ahead for it, on threads of their own.
    if (fd == ActiveFd.load()) return Active->Read(fd, buf, count, at);
    return ::pread(fd, buf, count, at);
}

int CloseOrdered(int fd) {
    {
        std::lock_guard<std::mutex> hold(Lock);
        if (fd == ActiveFd.load()) ActiveFd = -1;
    }
    return PosixFileOps().close(fd);
}

} // namespace

OrderedReads::OrderedReads(const std::string &path, const std::vector<std::uint32_t> &order,
                           std::int64_t headerSize, std::int64_t recordSize)
    : FPath(path), FOrder(&order), FHeaderSize(headerSize),
      FRecordSize(std::max<std::int64_t>(recordSize, 1)) {
    struct stat st {};
    const std::int64_t records =
        ::stat(path.c_str(), &st) == 0
            ? std::max<std::int64_t>(st.st_size - FHeaderSize, 0) / FRecordSize
            : 0;
    const auto lacking = [records](std::uint32_t n) { return n < 1 || n > records; };
    if (std::any_of(order.begin(), order.end(), lacking)) {
        FKept = order;
        FKept.erase(std::remove_if(FKept.begin(), FKept.end(), lacking), FKept.end());
        FOrder = &FKept;
    }
    std::lock_guard<std::mutex> hold(Lock);
    if (Active) throw std::logic_error("another table is read in an order");
    Active = this;
}

OrderedReads::~OrderedReads() {
    std::lock_guard<std::mutex> hold(Lock);
    Active = nullptr;
    ActiveFd = -1;
}

bool OrderedReads::Matches(const char *path) const {
    return FPath == path;
}

const DbfFileOps &OrderedReads::Ops() {
    static const DbfFileOps ops{OpenOrdered, ReadOrdered, CloseOrdered};
    return ops;
}

ssize_t OrderedReads::Read(int fd, void *buf, std::size_t count, off_t at) const {
    auto *out = static_cast<char *>(buf);
    std::size_t done = 0;
    // The header and the field descriptors, as they are.
    if (at < FHeaderSize) {
        const std::size_t head =
            std::min<std::size_t>(count, static_cast<std::size_t>(FHeaderSize - at));
        const ssize_t got = ::pread(fd, out, head, at);
        if (got < 0 || static_cast<std::size_t>(got) < head) return got;
        done = head;
    }
    const std::vector<std::uint32_t> &order = *FOrder;
    while (done < count) {
        const std::int64_t place = at + static_cast<std::int64_t>(done) - FHeaderSize;
        auto i = static_cast<std::size_t>(place / FRecordSize);
        if (i >= order.size()) break;
        const std::int64_t within = place % FRecordSize;
        // The records that follow each other in the file as in the order go in one read.
        std::size_t want =
            std::min<std::size_t>(count - done, static_cast<std::size_t>(FRecordSize - within));
        const std::uint32_t first = order[i];
        while (done + want < count && i + 1 < order.size() && order[i + 1] == order[i] + 1) {
            ++i;
            want =
                std::min<std::size_t>(count - done, want + static_cast<std::size_t>(FRecordSize));
        }
        const off_t from =
            FHeaderSize + (static_cast<std::int64_t>(first) - 1) * FRecordSize + within;
        const ssize_t got = ::pread(fd, out + done, want, from);
        if (got < 0) return done > 0 ? static_cast<ssize_t>(done) : got;
        done += static_cast<std::size_t>(got);
        if (static_cast<std::size_t>(got) < want) break;
    }
    return static_cast<ssize_t>(done);
}
