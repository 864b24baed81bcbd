/*
 * Keeps a doubly linked list and, beside it, a stack of spare nodes chained through next. RemoveAt
 * fills the stack up to m_cacheSize, and AddTail takes from it before allocating. The elements are
 * not deleted here; they stay the caller's.
 */
#include "camerapreview/CNodeList.h"

namespace quadrivo {

struct CNodeList::Node
{
    Node *prev = nullptr;
    Node *next = nullptr;
    void *element = nullptr;
};

CNodeList::CNodeList(const char *, int cacheSize) : m_cacheSize(cacheSize) {}

CNodeList::~CNodeList()
{
    RemoveAll();
    while (m_cache) {
        Node *n = m_cache;
        m_cache = n->next;
        delete n;
    }
}

CNodeList::POSITION CNodeList::AddTail(void *element)
{
    Node *node = m_cache;
    if (node) {
        // Unhook the spare first, because the reset below wipes its next pointer.
        m_cache = node->next;
        --m_cached;
        *node = Node();
    } else {
        node = new Node;
    }
    node->element = element;
    node->prev = m_tail;
    if (m_tail)
        m_tail->next = node;
    else
        m_head = node;
    m_tail = node;
    ++m_count;
    return node;
}

void *CNodeList::RemoveAt(POSITION position)
{
    if (!position)
        return nullptr;
    // Read before the node is recycled or deleted. Each conditional below picks the pointer to
    // relink: a node without prev moves m_head, one without next moves m_tail.
    void *element = position->element;
    (position->prev ? position->prev->next : m_head) = position->next;
    (position->next ? position->next->prev : m_tail) = position->prev;
    --m_count;
    if (m_cached < m_cacheSize) {
        position->next = m_cache;
        m_cache = position;
        ++m_cached;
    } else {
        delete position;
    }
    return element;
}

void *CNodeList::RemoveHead()
{
    return RemoveAt(m_head);
}

void *CNodeList::GetNext(POSITION &position) const
{
    if (!position)
        return nullptr;
    void *element = position->element;
    position = position->next;
    return element;
}

void CNodeList::RemoveAll()
{
    // These nodes are deleted without passing through the cache, so the spares and m_cached stay
    // as they were.
    while (m_head) {
        Node *n = m_head;
        m_head = n->next;
        delete n;
    }
    m_tail = nullptr;
    m_count = 0;
}

} // namespace quadrivo
