#ifndef QUADRIVO_CNODELIST_H
#define QUADRIVO_CNODELIST_H

namespace quadrivo {

// A doubly linked list of untyped pointers that keeps up to a given number of freed
// nodes for reuse.
class CNodeList
{
public:
    struct Node;
    using POSITION = Node *;

    CNodeList(const char *name, int cacheSize);
    ~CNodeList();
    CNodeList(const CNodeList &) = delete;
    CNodeList &operator=(const CNodeList &) = delete;

    POSITION AddTail(void *element);
    void *RemoveAt(POSITION position);
    void *RemoveHead();
    POSITION GetHeadPosition() const { return m_head; }
    void *GetNext(POSITION &position) const;   // the element; position moves on
    void RemoveAll();
    int GetCount() const { return m_count; }
    int cachedNodes() const { return m_cached; }

private:
    Node *m_head = nullptr;
    Node *m_tail = nullptr;
    Node *m_cache = nullptr;
    int m_count = 0;
    int m_cached = 0;
    int m_cacheSize;
};

} // namespace quadrivo

#endif
