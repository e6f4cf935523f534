# The product's identity, kept in this one place: the plug-in target takes its name, maker and codes from here, and
# the JUCE-side code (the framework in ui/ and the product's processor) reads the same values as compile
# definitions (ui/Processors/ProductInfo.h).
set(VELTRANE_PRODUCT_NAME "TORVIK Veltrane")
set(VELTRANE_PRODUCT_MAKER "TORVIK")
# The four-character codes hosts identify the plug-in and its maker by.
set(VELTRANE_MANUFACTURER_CODE Trvk)
set(VELTRANE_PLUGIN_CODE Vltr)
# The product's name at the maker's web service (the query value of its requests).
set(VELTRANE_PRODUCT_IDENTIFIER "trvkveltrane")
# The maker's web service that the processor asks for the latest version and a help link; the environment variable
# of the same name overrides it at run time (the tests point it at a local server).
set(VELTRANE_SERVICE_URL "https://service.torvik.example" CACHE STRING "Base address of the maker's web service")
