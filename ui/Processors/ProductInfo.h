#pragma once

/** The product this framework is built into: its name (the plug-in's name, the folder of its presets and settings),
    its maker (the folder above) and its identifier at the maker's web service. The product's build defines them
    once, in product/ProductIdentity.cmake; the framework classes take them from here and never name a product. */
namespace ProductInfo
{
#if ! defined(VELTRANE_PRODUCT_NAME) || ! defined(VELTRANE_PRODUCT_MAKER) || ! defined(VELTRANE_PRODUCT_IDENTIFIER)
#error "The product's build defines its name, maker and identifier (product/ProductIdentity.cmake)."
#endif

constexpr const char* name = VELTRANE_PRODUCT_NAME;
constexpr const char* maker = VELTRANE_PRODUCT_MAKER;
constexpr const char* identifier = VELTRANE_PRODUCT_IDENTIFIER;
} // namespace ProductInfo
