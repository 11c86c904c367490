#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace hl {

class GameObject;

// Where a named control sits on screen, for scripted clicks (input scripts, the
// autoplay bot). Modules that place things on screen (engine/ui) add a locator once
// and it stays for the process, as World systems do: World::Reset keeps it.
class ClickTargets {
public:
    // Screen centre of `object` in pixels (Input's bottom-left origin), or nothing if
    // this locator does not place such objects.
    using Locator = std::function<std::optional<glm::vec2>(const GameObject& object)>;

    using LocatorId = int;

    // Asks `locator` after those added before it. Once per module, at start-up.
    static LocatorId AddLocator(Locator locator);
    // Takes back a locator added for a while (a test's stand-in); an unknown id does nothing.
    static void RemoveLocator(LocatorId id);
    // Screen centre of the first active object called `name` that some locator places; nothing if none.
    static std::optional<glm::vec2> Find(std::string_view name);
};

}  // namespace hl
