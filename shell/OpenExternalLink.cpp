/*
 * Passes the authored url unchanged to the engine's opener.
 */
#include "shell/OpenExternalLink.h"

#include "engine/platform/System.h"

ENGINE_REGISTER_TYPE(OpenExternalLink, "OpenExternalLink");

void OpenExternalLink::OpenURL() { engine::OpenURL(url); }
