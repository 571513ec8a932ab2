// The emscripten output has no types of its own; its factory is typed in
// the core's wrapper.
declare module "quarnel32-core-module" {
  import type { CoreFactory } from "../../core/src/quarnel-core.ts";
  const createQuarnelCore: CoreFactory;
  export default createQuarnelCore;
}
