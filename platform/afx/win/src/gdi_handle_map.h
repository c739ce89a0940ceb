#pragma once
// From a handle back to its object: the object that owns the handle, or a
// temporary of the asked-for class made on demand and dropped at idle time.
#include <memory>
#include <unordered_map>
#include <vector>

namespace pl::afx {

template <class Handle, class Base>
class HandleMap {
public:
    template <class T, class Init>
    T* FromHandle(Handle h, Init init) {
        auto p = permanent_.find(h);
        if (p != permanent_.end())
            if (T* t = dynamic_cast<T*>(p->second))
                return t;
        auto& temps = temporary_[h];
        for (auto& t : temps)
            if (T* typed = dynamic_cast<T*>(t.get()))
                return typed;
        auto made = std::make_unique<T>();
        T* raw = made.get();
        init(raw, h);
        temps.push_back(std::move(made));
        return raw;
    }

    void SetPermanent(Handle h, Base* obj) { permanent_[h] = obj; }
    void RemovePermanent(Handle h, Base* obj) {
        auto p = permanent_.find(h);
        if (p != permanent_.end() && p->second == obj)
            permanent_.erase(p);
    }

    template <class Release>
    void DeleteTemporaries(Release release) {
        // Taken out first: a destructor may look the map up again.
        auto temps = std::move(temporary_);
        temporary_.clear();
        for (auto& [h, list] : temps)
            for (auto& t : list)
                release(t.get());
    }

    bool HasTemporaries() const { return !temporary_.empty(); }

private:
    std::unordered_map<Handle, Base*> permanent_;
    std::unordered_map<Handle, std::vector<std::unique_ptr<Base>>> temporary_;
};

} // namespace pl::afx
