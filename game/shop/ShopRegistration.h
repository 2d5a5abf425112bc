// Registers the shop's components and their scene fields.
#pragma once

void RegisterShopComponents();
