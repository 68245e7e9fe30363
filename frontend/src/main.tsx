import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { AppRoot } from "./shell/AppRoot";
import { captureBridgeKey } from "./shell/invoke";
import "./theme/index.css";

// The serve key must leave the address before the router reads it.
captureBridgeKey();

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <AppRoot />
  </StrictMode>,
);
