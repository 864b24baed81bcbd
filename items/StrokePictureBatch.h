#ifndef STROKEPICTUREBATCH_H
#define STROKEPICTUREBATCH_H

#include <functional>
#include <memory>

// The stroke pictures of one page read, decoded on a pool while the read goes on. While a
// batch lives, pictures read on its thread are only cut out of the stream and queued; the
// read calls finish() before its items are used, so a picture that does not decode still
// fails the read of its page. Decoding one after another was most of a page show.
class StrokePictureBatch
{
public:
    // Becomes the batch of the calling thread until it is destroyed.
    StrokePictureBatch();
    // Waits for what is still queued.
    ~StrokePictureBatch();
    StrokePictureBatch(const StrokePictureBatch &) = delete;
    StrokePictureBatch &operator=(const StrokePictureBatch &) = delete;

    // The calling thread's batch, or none.
    static StrokePictureBatch *current();

    // Queues a decode that answers whether it succeeded.
    void add(std::function<bool()> decode);
    // How many decodes were queued so far.
    int count() const { return m_count; }
    // Decodes what is left on the calling thread too, then waits for the pool. The index
    // (in queueing order) of the first decode that failed, or -1.
    int finish();

    struct Shared;

private:
    void dispatch();

    std::shared_ptr<Shared> m_shared;
    StrokePictureBatch *m_outer = nullptr;
    int m_count = 0;
};

#endif
