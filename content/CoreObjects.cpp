#include "content/CoreObjects.h"

#include "game/core/GameManager.h"
#include "game/core/RemoteHandler.h"

hl::GameObject& BuildGameManager() {
    hl::GameObject& object = hl::GameObject::Create("GameManager");
    object.AddComponent<GameManager>();
    return object;
}

hl::GameObject& BuildRemoteHandler() {
    hl::GameObject& object = hl::GameObject::Create("RemoteHandler");
    object.AddComponent<RemoteHandler>();
    return object;
}
