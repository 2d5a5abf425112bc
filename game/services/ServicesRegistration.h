// Registers the ads, social, ratings and game-services components for scene and template files.
#pragma once

void RegisterServicesComponents();
