#pragma once

namespace kestrova {

// Told before and after a store changes, so a view can reset itself once per change.
class ChangeObserver {
public:
    virtual ~ChangeObserver() = default;
    virtual void aboutToChange() = 0;
    virtual void changed() = 0;
};

// Counts nested change brackets and tells the observer only at the outermost ones.
class ChangeNotifier {
public:
    void setObserver(ChangeObserver *observer) { m_observer = observer; }

    void begin()
    {
        if (m_depth++ == 0 && m_observer)
            m_observer->aboutToChange();
    }

    void end()
    {
        if (m_depth == 0)
            return;
        if (--m_depth == 0 && m_observer)
            m_observer->changed();
    }

    int depth() const { return m_depth; }

private:
    ChangeObserver *m_observer = nullptr;
    int m_depth = 0;
};

// Closes an update bracket of a store (the grid, the summary list) on every path out of a scope.
template <typename Store>
class UpdateGuard {
public:
    explicit UpdateGuard(Store &store) : m_store(store) { m_store.beginUpdate(); }
    ~UpdateGuard() { m_store.endUpdate(); }
    UpdateGuard(const UpdateGuard &) = delete;
    UpdateGuard &operator=(const UpdateGuard &) = delete;

private:
    Store &m_store;
};

} // namespace kestrova
