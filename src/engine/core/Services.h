#pragma once

#include <typeindex>
#include <unordered_map>

namespace engine {

// Non-owning look-up of the app's shared services (settings, input, ads, ...) by type. The app fills
// it before the first scene is built; tests fill it with fakes. Everything registered outlives every
// scene.
class ServiceRegistry {
public:
    template <class T>
    void Set(T* service) {
        _services[std::type_index(typeid(T))] = const_cast<void*>(static_cast<const void*>(service));
    }
    // nullptr when no service of that type was registered.
    template <class T>
    T* Get() const {
        auto it = _services.find(std::type_index(typeid(T)));
        return it == _services.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<std::type_index, void*> _services;
};

}  // namespace engine
