import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { AppRoot } from "./frame/AppRoot";
import { captureBridgeKey } from "./backend/invoke";
import { saveOnLeave } from "./notes/saveOnLeave";
import { prepareLocalDates } from "./text/localDates";
import "./theme/index.css";

// The serve key must leave the address before the router reads it.
captureBridgeKey();
// What is typed in the last quiet moment before the page goes is still sent.
saveOnLeave();

// The calendar data is loaded once the opened page is idle (a page turn later where there is no idle callback).
const whenIdle = window.requestIdleCallback ?? ((run: () => void) => setTimeout(run, 0));
whenIdle(() => prepareLocalDates());

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <AppRoot />
  </StrictMode>,
);
