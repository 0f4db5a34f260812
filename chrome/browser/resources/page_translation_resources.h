// The page-translation script's two resources of the application's resource
// pack (the translate glue and the page-translation element).
#ifndef CHROME_BROWSER_RESOURCES_PAGE_TRANSLATION_RESOURCES_H_
#define CHROME_BROWSER_RESOURCES_PAGE_TRANSLATION_RESOURCES_H_

// Adds them to the shared resource bundle; the stand-in browser calls it at
// start-up.
void AddPageTranslationResources();

#endif  // CHROME_BROWSER_RESOURCES_PAGE_TRANSLATION_RESOURCES_H_
