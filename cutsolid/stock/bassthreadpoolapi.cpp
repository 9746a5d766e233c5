// Exported entry points of the worker pool.
#include "cutsolid/slbass.h"

#include "cutsolid/stock/basssubtract.h"
#include "cutsolid/stock/bassthreadpool.h"

void slBassThreadPoolInit(long n) {
    BassThreadPool::Instance().Init(n);
}
void slBassThreadPoolReset() {
    BassThreadPool::Instance().Reset();
}
void slBassThreadPoolTerm() {
    BassThreadPool::Instance().Term();
}
void slBassThreadPoolWait() {
    BassThreadPool::Instance().Wait();
    BassBoardsMayChange(); // before whatever the caller writes next
}
std::uint64_t slBassThreadPoolGetSize() {
    return BassThreadPool::Instance().GetSize();
}
void slBassThreadPoolPush(std::function<void(long)> task) {
    BassThreadPool::Instance().Push(std::move(task), 0);
}
std::uint64_t slBassThreadPoolPushSerialTarget() {
    return BassThreadPool::Instance().PushSerialTarget();
}
void slBassThreadPoolPushSerial(std::uint64_t ticket, std::function<void(long)> task) {
    BassThreadPool::Instance().PushSerial(ticket, std::move(task));
}
void slBassThreadPoolPushSerial(std::function<void(long)> task) {
    BassThreadPool::Instance().PushSerial(std::move(task));
}
void slBassThreadPoolAdvanceSerial() {
    BassThreadPool::Instance().AdvanceSerial();
}
